/*
 * Each handler ignores the control and opens one fixed address, the same one its binding row
 * names.
 */
#include "app/handlers.h"

#include "env/links.h"

void openShopPage(Form& form, std::string_view) { openWebPage(form, shopPageAddress); }
void openContactPage(Form& form, std::string_view) { openWebPage(form, contactPageAddress); }
void openForumPage(Form& form, std::string_view) { openWebPage(form, forumPageAddress); }
void openUpdatePage(Form& form, std::string_view) { openWebPage(form, updatePageAddress); }
