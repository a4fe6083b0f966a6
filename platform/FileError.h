#pragma once
// The framework's file error: a settings, translation or export file that cannot be read or
// written ends the window operation that asked for it. The window boundary catches it and shows
// Message() to the user, with the path in place of %1.

#include <stdexcept>
#include <string>

namespace corvana {

class FileError : public std::runtime_error {
public:
    enum class Kind { NotFound, InvalidArgument, WriteFailed };

    FileError(Kind kind, std::u16string path);

    Kind kind() const { return m_kind; }
    const std::u16string& path() const { return m_path; }
    // The text shown to the user, e.g. "/home/a/config.ini was not found."
    std::u16string Message() const;

private:
    Kind m_kind;
    std::u16string m_path;
};

}  // namespace corvana
