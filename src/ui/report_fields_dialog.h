#pragma once

#include <QDialog>
#include <array>

#include "report/report_fields.h"

class QLineEdit;

namespace emission::ui {

// Asks for the report's identification fields, one line each, filled with what was entered last.
class ReportFieldsDialog : public QDialog {
    Q_OBJECT
public:
    ReportFieldsDialog(const report::ReportFields& fields, QWidget* parent);

    report::ReportFields fields() const;

private:
    std::array<QLineEdit*, report::kReportFieldCount> edits_{};
};

}  // namespace emission::ui
