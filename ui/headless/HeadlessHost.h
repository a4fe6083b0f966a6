#pragma once
// The host without a display: dialogs are state only; every modal question is answered from a
// queue filled beforehand, and everything shown is written to a transcript. A question with no
// queued answer (or one of the wrong kind) throws UnansweredDialog, never waits.

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "ui/Host.h"

namespace corvana::ui {

class UnansweredDialog : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class HeadlessHost : public Host {
public:
    // What a queued answer answers.
    enum class Kind { Message, Open, Save, Folder, Colour, Print, Modal, Popup };
    // A modal dialog of our own is answered by a function that acts on its controls as a user
    // would and returns the dialog's result when it did not end the dialog itself.
    using ModalAnswer = std::function<int(Dialog&)>;
    struct QueuedAnswer {
        Kind kind;
        std::variant<Answer, std::optional<std::u16string>, std::optional<SaveChoice>,
                     std::optional<ColourRef>, std::optional<PrintChoice>, ModalAnswer, int>
            value;
        std::string label;  // how the transcript shows the answer
    };

    void QueueMessage(Answer answer);
    void QueueOpen(std::optional<std::u16string> path);
    // filterIndex: the pair of the dialog's filter the user picks (0: the first).
    void QueueSave(std::optional<std::u16string> path, int filterIndex = 0);
    void QueueFolder(std::optional<std::u16string> path);
    void QueueColour(std::optional<ColourRef> colour);
    void QueuePrint(std::optional<PrintChoice> choice);
    void QueueModal(ModalAnswer answer, std::string label);
    void QueuePopup(int command);
    size_t unusedAnswers() const { return m_answers.size(); }
    // The next long work begun cancellable is stopped at its first report, as a user pressing
    // Cancel at once would.
    void CancelNextProgress() { m_cancelNextProgress = true; }

    // What was shown, one line an event.
    const std::vector<std::string>& transcript() const { return m_transcript; }
    void Log(std::string line) { m_transcript.push_back(std::move(line)); }
    const std::vector<MessageRequest>& messages() const { return m_messages; }
    const std::string& clipboard() const { return m_clipboard; }

    // Fires every running timer once, in the order they were started.
    void TickTimers();
    bool TimerRunning(const Dialog& dialog, int id) const;

    void Attach(Dialog& dialog) override;
    void Detach(Dialog& dialog) override;
    int RunModal(Dialog& dialog) override;
    void EndModal(Dialog& dialog, int result) override;
    void StartTimer(Dialog& dialog, int id, int milliseconds) override;
    void StopTimer(Dialog& dialog, int id) override;
    void TrackPopupMenu(const MenuTemplate& menu, Dialog& owner, int x, int y) override;
    Rect DialogToPixels(const Dialog& dialog, Rect units) const override;

    Answer MessageBox(const MessageRequest& request) override;
    std::optional<std::u16string> OpenFile(const FileRequest& request) override;
    std::optional<std::u16string> SaveFile(const FileRequest& request) override;
    std::optional<SaveChoice> SaveFileOfType(const FileRequest& request) override;
    std::optional<std::u16string> ChooseFolder(std::u16string_view title) override;
    std::optional<ColourRef> ChooseColour(ColourRef current) override;
    std::optional<PrintChoice> PrintDialog() override;
    std::unique_ptr<PrintDevice> CreatePrintDevice(const PrintChoice& choice) override;
    bool SetClipboardText(std::string_view bytes) override;
    bool ShellOpen(std::u16string_view target) override;
    // The opener fails from now on (a desktop without one).
    void SetShellOpenFails(bool fails) { m_shellOpenFails = fails; }
    void BeginProgress(std::u16string_view title, bool cancellable) override;
    bool UpdateProgress(uint64_t done, uint64_t total) override;
    void EndProgress() override;

private:
    static bool IsMessageOnly(const Dialog& dialog);
    QueuedAnswer Take(Kind kind, const std::string& what);
    QueuedAnswer FileAnswer(Kind kind, const char* name, const FileRequest& request);

    std::deque<QueuedAnswer> m_answers;
    std::vector<std::string> m_transcript;
    std::vector<MessageRequest> m_messages;
    std::string m_clipboard;
    bool m_shellOpenFails = false;
    std::vector<std::pair<Dialog*, int>> m_timers;  // running timers in start order
    bool m_cancelNextProgress = false;
    bool m_progressCancellable = false;
};

// Quotes a text for the transcript: "..." with \" \\ \n \r \t, and \uXXXX above 0x7E.
std::string Quoted(std::u16string_view text);
// Quotes 8-bit data: bytes above 0x7E as \xNN.
std::string QuotedBytes(std::string_view bytes);

}  // namespace corvana::ui
