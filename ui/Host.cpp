/*
 * Keeps one process-wide pointer to the installed Host: ScopedHost swaps a host in and puts back
 * the one before, CurrentHost reads the pointer, and Host's non-abstract members give framework
 * messages and a progress default that shows nothing.
 */
#include "ui/Host.h"

#include <stdexcept>

#include "platform/FileError.h"

namespace corvana::ui {
namespace {

// Returns a reference to a function-local static, so ScopedHost can assign through it and the
// pointer exists before its first use.
Host*& InstalledHost() {
    static Host* installed = nullptr;
    return installed;
}

}  // namespace

void Host::ShowFrameworkMessage(std::u16string text) {
    MessageBox(
        {std::move(text), u"Tessalynx Corvana Peoplefile", Buttons::Ok, Icon::Exclamation, false});
}

void Host::ShowFileError(const FileError& error) {
    ShowFrameworkMessage(error.Message());
}

void Host::BeginProgress(std::u16string_view, bool) {}

bool Host::UpdateProgress(uint64_t, uint64_t) {
    return true;
}

void Host::EndProgress() {}

Host& CurrentHost() {
    Host* host = InstalledHost();
    if (!host)
        throw std::logic_error("no user-interface host installed");
    return *host;
}

ScopedHost::ScopedHost(Host& host) : m_previous(InstalledHost()) {
    InstalledHost() = &host;
}

ScopedHost::~ScopedHost() {
    InstalledHost() = m_previous;
}

}  // namespace corvana::ui
