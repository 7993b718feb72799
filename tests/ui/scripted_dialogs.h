#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "ui/dialogs.h"

namespace emission::ui {

// Answers the window's dialogs from a script and records what was asked, without blocking.
class ScriptedDialogs : public Dialogs {
public:
    struct InputRequest {
        QString caption;
        QString prompt;
        int maxLength;
    };
    struct MessageShown {
        QString title;
        QString text;
        QMessageBox::Icon icon;
    };

    std::deque<std::optional<QString>> inputAnswers;  // front first; nothing means Cancel
    std::vector<InputRequest> inputs;
    std::vector<MessageShown> messages;
    std::function<void()> onMessage;  // runs while a message box would be open
    std::deque<std::optional<QString>> openAnswers;  // file names for the file-open dialog, as inputAnswers
    int openDialogsShown = 0;
    QStringList openFilters;  // the filters the file-open dialog offered last
    std::deque<std::optional<QString>> saveAnswers;  // file names for the file-save dialog, as inputAnswers
    std::vector<QString> saveCaptions;               // the caption of each file-save dialog shown
    QStringList saveFilters;                         // the filters the file-save dialog offered last
    QString saveSuffix;                              // the default suffix of the last file-save dialog
    QString saveSuggestion;                          // the name it suggested
    std::deque<std::optional<report::ReportFields>> reportFieldAnswers;  // as inputAnswers
    std::vector<report::ReportFields> reportFieldsOffered;  // what each report fields dialog started with
    std::function<bool(QPrinter&)> printDialog;  // the print dialog; none cancels it
    std::deque<SaveAnswer> saveQuestionAnswers;      // front first; Cancel once the script has run out
    std::vector<MessageShown> saveQuestions;         // each question whether to save (no icon kept)

    std::optional<QString> inputLine(QWidget*, const QString& caption, const QString& prompt,
                                     int maxLength) override {
        inputs.push_back({caption, prompt, maxLength});
        return NextAnswer(inputAnswers);
    }

    void message(QWidget*, const QString& title, const QString& text, QMessageBox::Icon icon) override {
        messages.push_back({title, text, icon});
        if (onMessage)
            onMessage();
    }

    std::optional<QString> openFileName(QWidget*, const QStringList& filters) override {
        ++openDialogsShown;
        openFilters = filters;
        return NextAnswer(openAnswers);
    }

    std::optional<QString> saveFileName(QWidget*, const QString& caption, const QStringList& filters,
                                        const QString& defaultSuffix, const QString& suggestedName) override {
        saveCaptions.push_back(caption);
        saveFilters = filters;
        saveSuffix = defaultSuffix;
        saveSuggestion = suggestedName;
        return NextAnswer(saveAnswers);
    }

    std::optional<report::ReportFields> askReportFields(QWidget*, const report::ReportFields& fields) override {
        reportFieldsOffered.push_back(fields);
        if (reportFieldAnswers.empty())
            return std::nullopt;
        const std::optional<report::ReportFields> answer = reportFieldAnswers.front();
        reportFieldAnswers.pop_front();
        return answer;
    }

    bool setUpPrinter(QWidget*, QPrinter& printer) override { return printDialog && printDialog(printer); }

    SaveAnswer askToSave(QWidget*, const QString& title, const QString& text) override {
        saveQuestions.push_back({title, text, QMessageBox::Warning});
        if (saveQuestionAnswers.empty())
            return SaveAnswer::Cancel;
        const SaveAnswer answer = saveQuestionAnswers.front();
        saveQuestionAnswers.pop_front();
        return answer;
    }

private:
    // The next scripted answer; Cancel once the script has run out.
    static std::optional<QString> NextAnswer(std::deque<std::optional<QString>>& answers) {
        std::optional<QString> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        return answer;
    }
};

}  // namespace emission::ui
