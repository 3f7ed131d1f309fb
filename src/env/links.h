// The outbound links: fixed web addresses handed to the Windows shell.
#pragma once

#include "platform/form.h"
#include "platform/library_function.h"

#include <string_view>

extern const char* const shopPageAddress;
extern const char* const contactPageAddress;
extern const char* const forumPageAddress;
extern const char* const updatePageAddress;

// Shell32's ShellExecuteA: opens a document or address with its associated
// program; above 32 on success.
inline constexpr LibraryFunction<Word(Word window, const char* operation, const char* file, const char* parameters,
                                      const char* directory, int show)>
    shellExecute{"", "ShellExecuteA"};

// Opens the address in the user's browser.
void openWebPage(Form& form, std::string_view address);
// Hands the address to the shell as openWebPage does; false when the shell
// found nothing to open it with.
bool openThroughShell(Form& form, std::string_view address);
