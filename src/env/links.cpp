#include "env/links.h"

#include <string>

const char* const shopPageAddress = "http://tamsolen-studio.tmall.com";
const char* const contactPageAddress = "http://wpa.qq.com/msgrd?v=3&uin=2875310496&site=qq&menu=yes";
const char* const forumPageAddress = "http://www.tamsolen-shejibbs.com";
const char* const updatePageAddress = "http://pan.baidu.com/share/link?shareid=3791520846&uk=2718305947&third=15";

void openWebPage(Form& form, std::string_view address) { openThroughShell(form, address); }

bool openThroughShell(Form& form, std::string_view address) {
    // The shell takes NUL-terminated texts.
    const std::string target(address);
    constexpr int showNormally = 1;
    // Values up to 32 are the shell's errors (no program for the address, none found).
    constexpr Word lastError = 32;
    return shellExecute(form, Word{0}, "open", target.c_str(), "", "", showNormally) > lastError;
}
