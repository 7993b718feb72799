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

    std::optional<QString> InputLine(QWidget*, const QString& caption, const QString& prompt,
                                     int maxLength) override {
        inputs.push_back({caption, prompt, maxLength});
        std::optional<QString> answer;
        if (!inputAnswers.empty()) {
            answer = inputAnswers.front();
            inputAnswers.pop_front();
        }
        return answer;
    }

    void Message(QWidget*, const QString& title, const QString& text, QMessageBox::Icon icon) override {
        messages.push_back({title, text, icon});
        if (onMessage)
            onMessage();
    }

    std::optional<QString> OpenFileName(QWidget*, const QStringList&) override { return std::nullopt; }
};

}  // namespace emission::ui
