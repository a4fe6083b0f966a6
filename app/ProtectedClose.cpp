#include "app/ProtectedClose.h"

#include "app/BookOpening.h"
#include "platform/FileSetAside.h"
#include "services/Messages.h"
#include "store/AddressRecord.h"
#include "store/DatabaseCrypto.h"

namespace corvana {
namespace {

constexpr int32_t kEncryptFailedText = 875;
constexpr int32_t kNotADatabaseText = 966;
constexpr int32_t kNotOpenedEncryptedText = 967;

}  // namespace

void EncryptBookAtClose(const std::u16string& dataFolder, const COptions& options,
                        const CTranslation& translation) {
    const std::u16string encrypted = EncryptedFilePath(dataFolder);
    const std::u16string plain = DatabaseFilePath(dataFolder);
    if (!EntryExists(plain))
        return;  // nothing to encrypt; an encrypted file there stays as it is
    if (!options.MayReplaceEncrypted(encrypted)) {
        // An encrypted book this run never opened is somebody's address book: it is not
        // written over without the user's yes.
        ShowMessageText(translation,
                        WithPath(translation.GetText(kNotOpenedEncryptedText), encrypted),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    DatabaseCryptoResult result = DatabaseCryptoResult::NotADatabase;
    if (IsWholeAddressDatabase(plain)) {
        result = options.m_closePassword.empty()
                     ? DatabaseCryptoResult::EmptyPassword
                     : EncryptWithProgress(plain, encrypted, options.m_closePassword, translation);
    }
    if (result == DatabaseCryptoResult::NotADatabase) {
        // The encrypted file keeps the last whole book; what lies at the database's place stays
        // for the user to look at.
        ShowMessageText(translation, WithPath(translation.GetText(kNotADatabaseText), plain),
                        ui::Buttons::Ok, ui::Icon::Exclamation);
    } else if (result != DatabaseCryptoResult::Ok && result != DatabaseCryptoResult::Missing) {
        // A database that stays readable on disk although protection is on must not go
        // unnoticed.
        ShowMessage(translation, kEncryptFailedText, ui::Buttons::Ok, ui::Icon::Exclamation);
    }
}

}  // namespace corvana
