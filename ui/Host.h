#pragma once
// The backend behind every dialog: windows and timers, and the modal services (message boxes,
// file, folder, colour and print dialogs, the print device, the clipboard, the desktop's
// opener). ui/headless answers from a queue and records what was shown; ui/wx shows real
// windows. The program reaches it through CurrentHost(); tests install theirs for a scope.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ui/Geometry.h"
#include "ui/Template.h"

namespace corvana {
class FileError;
}

namespace corvana::ui {

class Dialog;

enum class Buttons { Ok, OkCancel, YesNo };
enum class Icon { None, Question, Exclamation };
enum class Answer { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageRequest {
    std::u16string text;
    std::u16string caption;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    // Yes/No: No is the button Enter presses (a question whose Yes destroys something).
    bool defaultNo = false;
};

struct FileRequest {
    std::u16string filter;  // "description|pattern"
    std::u16string folder;  // where the dialog starts; empty: the backend's choice
    std::u16string name;    // default file name
    std::u16string title;   // what the dialog is for; empty: the backend's own title
};

// What a save dialog gave back: the path, and which "description|pattern" pair of the request's
// filter was selected when the user confirmed (0: the first).
struct SaveChoice {
    std::u16string path;
    int filterIndex = 0;
};

// Paper codes of the printing system.
inline constexpr int kPaperLetter = 1;
inline constexpr int kPaperLegal = 5;
inline constexpr int kPaperA4 = 9;

struct PrintChoice {
    int paper = kPaperA4;
};

struct PrintFont {
    std::u16string face;
    int height = 0;
    int width = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool fixedPitch = false;
};

// A printer's drawing surface in device units (600 dots an inch, origin at the top left of the
// printable area). Every page and document call answers a status greater than 0 on success.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    virtual void SelectFont(const PrintFont& font) = 0;
    [[nodiscard]] virtual int StartDoc(std::u16string_view name) = 0;
    [[nodiscard]] virtual int StartPage() = 0;
    virtual void TextOut(int x, int y, std::u16string_view text) = 0;
    [[nodiscard]] virtual int EndPage() = 0;
    [[nodiscard]] virtual int EndDoc() = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Windows. Attach gives a created dialog's controls their peers; RunModal returns the result
    // given to EndModal.
    virtual void Attach(Dialog& dialog) = 0;
    virtual void Detach(Dialog& dialog) = 0;
    virtual int RunModal(Dialog& dialog) = 0;
    virtual void EndModal(Dialog& dialog, int result) = 0;
    virtual void StartTimer(Dialog& dialog, int id, int milliseconds) = 0;
    virtual void StopTimer(Dialog& dialog, int id) = 0;
    // Shows a popup menu at a screen position; its command (0: none) goes to owner.Command.
    virtual void TrackPopupMenu(const MenuTemplate& menu, Dialog& owner, int x, int y) = 0;
    // A rectangle in dialog units as pixels, with the font of dialog.
    virtual Rect DialogToPixels(const Dialog& dialog, Rect units) const = 0;

    // Modal services.
    virtual Answer MessageBox(const MessageRequest& request) = 0;
    [[nodiscard]] virtual std::optional<std::u16string> OpenFile(const FileRequest& request) = 0;
    [[nodiscard]] virtual std::optional<std::u16string> SaveFile(const FileRequest& request) = 0;
    // The save dialog for a filter of several pairs, where the chosen pair decides the format.
    [[nodiscard]] virtual std::optional<SaveChoice> SaveFileOfType(const FileRequest& request) = 0;
    [[nodiscard]] virtual std::optional<std::u16string> ChooseFolder(std::u16string_view title) = 0;
    // Starts at the colour given.
    [[nodiscard]] virtual std::optional<ColourRef> ChooseColour(ColourRef current) = 0;
    [[nodiscard]] virtual std::optional<PrintChoice> PrintDialog() = 0;
    // The printer chosen in the print dialog; null when no device could be made.
    [[nodiscard]] virtual std::unique_ptr<PrintDevice> CreatePrintDevice(
        const PrintChoice& choice) = 0;
    // Puts 8-bit text on the clipboard; false when the clipboard could not be opened.
    [[nodiscard]] virtual bool SetClipboardText(std::string_view bytes) = 0;
    // False when the desktop's opener could not open target.
    [[nodiscard]] virtual bool ShellOpen(std::u16string_view target) = 0;

    // Long work (see ui/Progress.h, which callers use). BeginProgress starts it under a title;
    // UpdateProgress says how far it is and returns false once the user asked to stop it (only
    // for work begun cancellable); EndProgress ends it. A backend shows a window only for work
    // that lasts longer than about half a second. This default shows nothing and never stops.
    virtual void BeginProgress(std::u16string_view title, bool cancellable);
    [[nodiscard]] virtual bool UpdateProgress(uint64_t done, uint64_t total);
    virtual void EndProgress();

    // The framework's own messages (not translated, caption the program's name, OK only): a
    // file error that ended a window operation, and the checks of typed values.
    void ShowFrameworkMessage(std::u16string text);
    void ShowFileError(const FileError& error);
};

Host& CurrentHost();

class ScopedHost {
public:
    explicit ScopedHost(Host& host);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    Host* m_previous;
};

}  // namespace corvana::ui
