#include "erase_link/system_error.h"

#include <locale.h>
#include <string.h>

#include <system_error>

namespace tavrel {
namespace {

// The C locale as an object of its own, so that its words can be had without
// touching the process's locale, which other threads read.
class CLocale {
public:
    CLocale() : locale_(newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0))) {}
    ~CLocale() {
        if (locale_ != static_cast<locale_t>(0)) freelocale(locale_);
    }
    CLocale(const CLocale&) = delete;
    CLocale& operator=(const CLocale&) = delete;

    // strerror_l's answer stays valid until the next call in this thread:
    // copied at once.
    std::string Words(int code) const {
        if (locale_ == static_cast<locale_t>(0)) return {};
        return strerror_l(code, locale_);
    }

private:
    locale_t locale_;
};

}  // namespace

SystemError ErrnoReason(int code) {
    const CLocale english;
    return {code, std::generic_category().message(code), english.Words(code)};
}

}  // namespace tavrel
