// Test passwords. The record keeps the password upper-cased (German umlauts
// folded) with every byte complemented. That only keeps it from being read at
// a glance in the file; it is no protection against anyone who has the file.
#pragma once

#include "analyse/persons/records.h"

namespace zor::testrun {

// Asks whether the new run gets a password and takes it (masked entry).
void SetTestPassword(persons::ResultRecord& rec);

// True when the run has no password or the one typed matches. The help
// contexts are those of the entry and of the error message.
bool CheckTestPassword(const persons::ResultRecord& rec, int entryHelpContext, int errorHelpContext);

// The stored form of a typed password (upper-cased, complemented), and the
// comparison of a typed one with a stored one; an empty text never matches.
std::string StoredPasswordOf(std::string_view typed);
bool PasswordMatches(std::string_view typed, std::string_view stored);

}  // namespace zor::testrun
