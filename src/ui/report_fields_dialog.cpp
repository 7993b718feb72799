/*
 * Shows one line edit per report field, filled with the values passed in, and reads them back
 * through fields(). The caller runs the dialog and takes the fields only after it is accepted.
 */
#include "ui/report_fields_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace emission::ui {

ReportFieldsDialog::ReportFieldsDialog(const report::ReportFields& fields, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("试验报告信息"));
    setObjectName(QStringLiteral("reportFieldsDialog"));
    auto* form = new QFormLayout(this);
    // The index is at once the place in edits_, the place in the fields and the ReportField value,
    // so all three must keep the same order.
    for (std::size_t i = 0; i < edits_.size(); ++i) {
        const auto field = static_cast<report::ReportField>(i);
        edits_[i] = new QLineEdit(fields[i], this);
        edits_[i]->setObjectName(report::ReportFieldName(field));
        edits_[i]->setMinimumWidth(260);
        form->addRow(report::ReportFieldCaption(field) + QStringLiteral("："), edits_[i]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

report::ReportFields ReportFieldsDialog::fields() const {
    report::ReportFields fields;
    for (std::size_t i = 0; i < edits_.size(); ++i)
        fields[i] = edits_[i]->text();
    // Texts are returned as typed, without trimming or checks; an empty edit gives an empty field.
    return fields;
}

}  // namespace emission::ui
