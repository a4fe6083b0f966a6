#pragma once
// The protected close: the working database of a protected book is encrypted over the book with
// the password of this run, so that it lies on disk only encrypted until the next start.

#include <string>

#include "app/COptions.h"
#include "services/CTranslation.h"

namespace corvana {

// Encrypts the database of dataFolder with options' close password. Nothing happens without a
// database there. An encrypted book this run never opened is not written over, nor is the book
// replaced by a file that is no whole address database; the user is told of either, and of an
// encryption that failed.
void EncryptBookAtClose(const std::u16string& dataFolder, const COptions& options,
                        const CTranslation& translation);

}  // namespace corvana
