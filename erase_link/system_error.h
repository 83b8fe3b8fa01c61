#pragma once
// The system's own reason for a failure, as the system gives it, in the two
// languages a sentence around it may be in.

#include <string>

namespace tavrel {

struct SystemError {
    long code = 0;  // errno or GetLastError; 0 when the system gave none
    // The system's own words for the code, as it gives them: in the owner's
    // language and the locale's character set on POSIX (strerror), in the
    // user's language and the process code page on Windows (FormatMessage).
    std::string words;
    // The same in English: the C locale's on POSIX, US English on Windows;
    // empty where the system has none (a Windows without its English
    // messages). A sentence of ours that is not translated carries these,
    // so that a line is in one language.
    std::string wordsInEnglish;
};

// The reason for an errno value, looked up now in both languages.
SystemError ErrnoReason(int code);

}  // namespace tavrel
