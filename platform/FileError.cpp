/*
 * FileError keeps its kind and path. Describe builds the user text once as UTF-8 for what(), and
 * Message() builds it again in UTF-16 from the stored fields.
 */
#include "platform/FileError.h"

#include "platform/Text.h"

namespace corvana {
namespace {

std::u16string Describe(FileError::Kind kind, const std::u16string& path) {
    switch (kind) {
        case FileError::Kind::NotFound:
            return path + u" was not found.";
        case FileError::Kind::InvalidArgument:
            return u"An invalid argument was encountered while writing " + path + u".";
        case FileError::Kind::WriteFailed:
            // WriteFailed leaves the switch and gets the generic writing text below.
            break;
    }
    return u"An error occurred while writing " + path + u".";
}

}  // namespace

FileError::FileError(Kind kind, std::u16string path)
    : std::runtime_error(ToUtf8(Describe(kind, path))), m_kind(kind), m_path(std::move(path)) {}

std::u16string FileError::Message() const {
    return Describe(m_kind, m_path);
}

}  // namespace corvana
