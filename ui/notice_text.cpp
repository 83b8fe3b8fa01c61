#include "ui/notice_text.h"

#include "erase_link/wipe_user_bank.h"
#include "language/translate.h"

namespace tavrel {

// The English is written again here, where the catalogue tool reads it, so
// that the header with the calculator's bytes stays out of its sight; a test
// holds the two copies equal.
std::string NoticeForOwner(const std::string& english) {
    if (english == wipe::kNoticeCaption) return Translate("Finish");
    if (english == wipe::kNoticeText) return Translate("By now, your HP49 should have beeped and rebooted.");
    return english;
}

}  // namespace tavrel
