/*
 * Answers the host's user-facing requests from a queue filled beforehand, and records each request
 * as a transcript line through Log. Queue* calls push answers in the order requests will arrive.
 * Each request builds a description and calls Take, which returns the front answer only if its
 * kind matches and throws UnansweredDialog otherwise; the request then logs the description with
 * the answer's label. Timers are a list of dialog and id pairs that fire only when TickTimers is
 * called. Print devices log each call into the same transcript.
 */
#include "ui/headless/HeadlessHost.h"

#include <algorithm>
#include <cstdio>

#include "ui/Dialog.h"

namespace corvana::ui {
namespace {

// Used in Take's mismatch message; "?" covers values that are none of the listed enumerators.
const char* KindName(HeadlessHost::Kind kind) {
    switch (kind) {
        case HeadlessHost::Kind::Message:
            return "message";
        case HeadlessHost::Kind::Open:
            return "open";
        case HeadlessHost::Kind::Save:
            return "save";
        case HeadlessHost::Kind::Folder:
            return "folder";
        case HeadlessHost::Kind::Colour:
            return "color";
        case HeadlessHost::Kind::Print:
            return "print";
        case HeadlessHost::Kind::Modal:
            return "dialog";
        case HeadlessHost::Kind::Popup:
            return "popup menu";
    }
    return "?";
}

const char* ButtonsName(Buttons buttons) {
    switch (buttons) {
        case Buttons::Ok:
            return "ok";
        case Buttons::OkCancel:
            return "okcancel";
        case Buttons::YesNo:
            return "yesno";
    }
    return "?";
}

const char* IconName(Icon icon) {
    switch (icon) {
        case Icon::None:
            return "none";
        case Icon::Question:
            return "question";
        case Icon::Exclamation:
            return "exclamation";
    }
    return "?";
}

// Also gives the label logged after "->" for queued message answers.
const char* AnswerName(Answer answer) {
    switch (answer) {
        case Answer::Ok:
            return "ok";
        case Answer::Cancel:
            return "cancel";
        case Answer::Yes:
            return "yes";
        case Answer::No:
            return "no";
    }
    return "?";
}

// Paper numbers other than the three named constants are printed in decimal.
std::string PaperName(int paper) {
    if (paper == kPaperA4)
        return "a4";
    if (paper == kPaperLetter)
        return "letter";
    if (paper == kPaperLegal)
        return "legal";
    return std::to_string(paper);
}

// A cancelled path gives "cancel", matching the empty optional the dialog returns.
std::string PathLabel(const std::optional<std::u16string>& path) {
    return path ? Quoted(*path) : "cancel";
}

// Records the printing calls in the transcript; every call succeeds.
class TranscriptPrintDevice : public PrintDevice {
public:
    // Holds a reference, so the device must not outlive the host that created it.
    explicit TranscriptPrintDevice(HeadlessHost& host) : m_host(host) {}
    void SelectFont(const PrintFont& font) override {
        m_host.Log("print font " + Quoted(font.face) + " " + std::to_string(font.height));
    }
    int StartDoc(std::u16string_view name) override {
        m_host.Log("print begin " + Quoted(name));
        return 1;
    }
    int StartPage() override {
        m_host.Log("print page");
        return 1;
    }
    void TextOut(int x, int y, std::u16string_view text) override {
        m_host.Log("print text " + std::to_string(x) + " " + std::to_string(y) + " " +
                   Quoted(text));
    }
    // Page ends are not logged; only page starts appear in the transcript.
    int EndPage() override { return 1; }
    int EndDoc() override {
        m_host.Log("print end 1");
        return 1;
    }

private:
    HeadlessHost& m_host;
};

}  // namespace

std::string Quoted(std::u16string_view text) {
    std::string out = "\"";
    for (char16_t c : text) {
        switch (c) {
            case u'"':
                out += "\\\"";
                break;
            case u'\\':
                out += "\\\\";
                break;
            case u'\n':
                out += "\\n";
                break;
            case u'\r':
                out += "\\r";
                break;
            case u'\t':
                out += "\\t";
                break;
            default:
                if (c >= 0x20 && c <= 0x7E) {
                    out += static_cast<char>(c);
                } else {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned>(c));
                    out += escaped;
                }
        }
    }
    return out + "\"";
}

// Bytes are not widened, so the byte 0xE9 appears as \xE9.
std::string QuotedBytes(std::string_view bytes) {
    std::string out = "\"";
    for (char byte : bytes) {
        auto value = static_cast<unsigned char>(byte);
        if (value == '"' || value == '\\') {
            out += '\\';
            out += byte;
        } else if (value == '\n') {
            out += "\\n";
        } else if (value == '\r') {
            out += "\\r";
        } else if (value == '\t') {
            out += "\\t";
        } else if (value >= 0x20 && value <= 0x7E) {
            out += byte;
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", value);
            out += escaped;
        }
    }
    return out + "\"";
}

void HeadlessHost::QueueMessage(Answer answer) {
    m_answers.push_back({Kind::Message, answer, AnswerName(answer)});
}
void HeadlessHost::QueueOpen(std::optional<std::u16string> path) {
    m_answers.push_back({Kind::Open, path, PathLabel(path)});
}
// The filter index is added to the label only when a path is given and the index is not zero. For
// example, "a.csv" with index 2 gives "\"a.csv\" filter 2"; a cancel stores an empty optional.
void HeadlessHost::QueueSave(std::optional<std::u16string> path, int filterIndex) {
    std::string label = PathLabel(path);
    if (path && filterIndex != 0)
        label += " filter " + std::to_string(filterIndex);
    const std::optional<SaveChoice> choice =
        path ? std::optional<SaveChoice>(SaveChoice{*path, filterIndex}) : std::nullopt;
    m_answers.push_back({Kind::Save, choice, label});
}
void HeadlessHost::QueueFolder(std::optional<std::u16string> path) {
    m_answers.push_back({Kind::Folder, path, PathLabel(path)});
}
void HeadlessHost::QueueColour(std::optional<ColourRef> colour) {
    // The label separates red, green and blue with spaces, while ChooseColour's request line uses
    // commas.
    std::string label = colour ? std::to_string(RedOf(*colour)) + " " +
                                     std::to_string(GreenOf(*colour)) + " " +
                                     std::to_string(BlueOf(*colour))
                               : "cancel";
    m_answers.push_back({Kind::Colour, colour, label});
}
void HeadlessHost::QueuePrint(std::optional<PrintChoice> choice) {
    m_answers.push_back({Kind::Print, choice, choice ? PaperName(choice->paper) : "cancel"});
}
// RunModal calls the answer with the dialog; the label is stored but RunModal does not log it.
void HeadlessHost::QueueModal(ModalAnswer answer, std::string label) {
    m_answers.push_back({Kind::Modal, std::move(answer), std::move(label)});
}
void HeadlessHost::QueuePopup(int command) {
    m_answers.push_back({Kind::Popup, command, std::to_string(command)});
}

// Answers are strictly first in, first out. On a mismatch the exception is thrown before anything
// is popped, so the wrong-kind answer stays at the front.
HeadlessHost::QueuedAnswer HeadlessHost::Take(Kind kind, const std::string& what) {
    if (m_answers.empty()) {
        throw UnansweredDialog("no answer queued for " + what);
    }
    if (m_answers.front().kind != kind) {
        throw UnansweredDialog("the next answer is for a " +
                               std::string(KindName(m_answers.front().kind)) + ", not for " + what);
    }
    QueuedAnswer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer;
}

void HeadlessHost::Attach(Dialog&) {}

// Removes the dialog's timers so TickTimers never calls a dialog that has been detached.
void HeadlessHost::Detach(Dialog& dialog) {
    std::erase_if(m_timers, [&](const auto& timer) { return timer.first == &dialog; });
}

int HeadlessHost::RunModal(Dialog& dialog) {
    if (IsMessageOnly(dialog)) {
        // A box that only informs (the about box) needs no answer: it is read and closed.
        Log("dialog about");
        return kIdOk;
    }
    const std::string what = "the dialog " + std::to_string(dialog.templ().id);
    QueuedAnswer answer = Take(Kind::Modal, what);
    // The queued callable receives the dialog and can work its controls; a result the dialog
    // itself recorded in modalResult takes precedence over the callable's return value.
    int result = std::get<ModalAnswer>(answer.value)(dialog);
    return dialog.modalResult().value_or(result);
}

// True only for exactly one button among labels, group boxes and icons. Any other control kind, a
// second button such as Cancel, or no button at all makes it false.
bool HeadlessHost::IsMessageOnly(const Dialog& dialog) {
    int buttons = 0;
    for (const auto& control : dialog.controls()) {
        switch (control->kind()) {
            case ControlKind::Button:
            case ControlKind::DefaultButton:
                ++buttons;
                break;
            case ControlKind::Label:
            case ControlKind::GroupBox:
            case ControlKind::Icon:
                break;
            default:
                return false;
        }
    }
    return buttons == 1;
}

// Nothing to close: RunModal reads the result from dialog.modalResult() instead.
void HeadlessHost::EndModal(Dialog&, int) {}

// The interval is ignored. A second start of the same timer adds no entry, so one tick fires it
// once.
void HeadlessHost::StartTimer(Dialog& dialog, int id, int) {
    if (!TimerRunning(dialog, id))
        m_timers.emplace_back(&dialog, id);
}

void HeadlessHost::StopTimer(Dialog& dialog, int id) {
    std::erase(m_timers, std::make_pair(&dialog, id));
}

bool HeadlessHost::TimerRunning(const Dialog& dialog, int id) const {
    return std::find(m_timers.begin(), m_timers.end(),
                     std::make_pair(const_cast<Dialog*>(&dialog), id)) != m_timers.end();
}

void HeadlessHost::TickTimers() {
    const auto running = m_timers;  // a tick may start or stop timers
    // Fires each timer at most once per call, in the order they were started. A timer stopped by
    // an earlier handler in the same tick is skipped by the check against the live list, and
    // timers started during the tick first fire on the next call.
    for (const auto& [dialog, id] : running) {
        if (std::find(m_timers.begin(), m_timers.end(), std::make_pair(dialog, id)) !=
            m_timers.end()) {
            dialog->Timer(id);
        }
    }
}

void HeadlessHost::TrackPopupMenu(const MenuTemplate& menu, Dialog& owner, int, int) {
    std::string shown = "popup";
    // Lists the texts of every top-level entry's children in one line; separators are skipped.
    for (const auto& popup : menu.items) {
        for (const auto& item : popup.children) {
            if (!item.separator)
                shown += " " + Quoted(item.text);
        }
    }
    // Without a queued choice the user looks at the menu and dismisses it; a command chosen
    // from it arrives like any other menu command.
    if (m_answers.empty() || m_answers.front().kind != Kind::Popup) {
        Log(shown);
        return;
    }
    QueuedAnswer answer = Take(Kind::Popup, shown);
    Log(shown + " -> " + answer.label);
    int command = std::get<int>(answer.value);
    // A queued 0 is logged like any choice but sends no command, which is how a dismissed menu is
    // answered.
    if (command != 0)
        owner.Command(command);
}

// Integer division truncates: a width of 100 units gives 150 pixels, and a height of 14 units
// gives 182/8 = 22 pixels.
Rect HeadlessHost::DialogToPixels(const Dialog&, Rect units) const {
    // The base units of the classic 8-point dialog font: 6 x 13 pixels.
    return Rect{units.x * 6 / 4, units.y * 13 / 8, units.width * 6 / 4, units.height * 13 / 8};
}

Answer HeadlessHost::MessageBox(const MessageRequest& request) {
    // Recorded before Take, so the request is kept even when no answer is queued and Take throws.
    m_messages.push_back(request);
    const std::string shown =
        "message caption=" + Quoted(request.caption) + " text=" + Quoted(request.text) +
        " buttons=" + ButtonsName(request.buttons) + " icon=" + IconName(request.icon) +
        (request.defaultNo ? " default=no" : "");
    QueuedAnswer answer = Take(Kind::Message, shown);
    Log(shown + " -> " + answer.label);
    return std::get<Answer>(answer.value);
}

HeadlessHost::QueuedAnswer HeadlessHost::FileAnswer(Kind kind, const char* name,
                                                    const FileRequest& request) {
    // The title is left out when empty; filter, name and folder are always shown, even when empty.
    std::string shown = std::string("dialog ") + name;
    if (!request.title.empty())
        shown += " title=" + Quoted(request.title);
    shown += " filter=" + Quoted(request.filter) + " name=" + Quoted(request.name) +
             " folder=" + Quoted(request.folder);
    QueuedAnswer answer = Take(kind, shown);
    Log(shown + " -> " + answer.label);
    return answer;
}

std::optional<std::u16string> HeadlessHost::OpenFile(const FileRequest& request) {
    return std::get<std::optional<std::u16string>>(FileAnswer(Kind::Open, "open", request).value);
}

std::optional<std::u16string> HeadlessHost::SaveFile(const FileRequest& request) {
    // Takes a Save answer and drops its filter index.
    const auto choice = SaveFileOfType(request);
    return choice ? std::optional<std::u16string>(choice->path) : std::nullopt;
}

std::optional<SaveChoice> HeadlessHost::SaveFileOfType(const FileRequest& request) {
    return std::get<std::optional<SaveChoice>>(FileAnswer(Kind::Save, "save", request).value);
}

std::optional<std::u16string> HeadlessHost::ChooseFolder(std::u16string_view title) {
    const std::string shown = "dialog folder title=" + Quoted(title);
    QueuedAnswer answer = Take(Kind::Folder, shown);
    Log(shown + " -> " + answer.label);
    return std::get<std::optional<std::u16string>>(answer.value);
}

std::optional<ColourRef> HeadlessHost::ChooseColour(ColourRef current) {
    const std::string shown = "dialog color current=" + std::to_string(RedOf(current)) + "," +
                              std::to_string(GreenOf(current)) + "," +
                              std::to_string(BlueOf(current));
    QueuedAnswer answer = Take(Kind::Colour, shown);
    Log(shown + " -> " + answer.label);
    return std::get<std::optional<ColourRef>>(answer.value);
}

std::optional<PrintChoice> HeadlessHost::PrintDialog() {
    QueuedAnswer answer = Take(Kind::Print, "dialog print");
    Log("dialog print -> " + answer.label);
    return std::get<std::optional<PrintChoice>>(answer.value);
}

// The choice is ignored; every device logs into this host's transcript.
std::unique_ptr<PrintDevice> HeadlessHost::CreatePrintDevice(const PrintChoice&) {
    return std::make_unique<TranscriptPrintDevice>(*this);
}

bool HeadlessHost::SetClipboardText(std::string_view bytes) {
    // The bytes are kept as given; the log shows bytes outside ASCII as \x escapes. The call
    // always reports success.
    m_clipboard = bytes;
    Log("clipboard " + QuotedBytes(bytes));
    return true;
}

bool HeadlessHost::ShellOpen(std::u16string_view target) {
    // When m_shellOpenFails is set, the call logs "-> failed" and returns false.
    Log("shell open " + Quoted(target) + (m_shellOpenFails ? " -> failed" : ""));
    return !m_shellOpenFails;
}

void HeadlessHost::BeginProgress(std::u16string_view title, bool cancellable) {
    m_progressCancellable = cancellable;
    Log("progress " + Quoted(title) + (cancellable ? " (can be cancelled)" : ""));
}

bool HeadlessHost::UpdateProgress(uint64_t, uint64_t) {
    // Cancels only when a cancel is armed and the current progress is cancellable; the flag then
    // clears, so later updates continue. Against a progress that cannot be cancelled, the armed
    // cancel stays for a later one.
    if (!m_cancelNextProgress || !m_progressCancellable)
        return true;
    m_cancelNextProgress = false;
    Log("progress cancelled");
    return false;
}

void HeadlessHost::EndProgress() {
    // Afterwards an update outside any progress cannot cancel; an armed cancel is kept.
    m_progressCancellable = false;
}

}  // namespace corvana::ui
