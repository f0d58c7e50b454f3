#pragma once

namespace kyvadlo {

// A process that ends at once from a signal handler runs no destructors. A
// name that exists only for a moment (a finished temporary file before it
// is renamed into place) is recorded here, so that such an end removes it.
// One name at a time; the record is a plain copy, readable from a handler.
void removeOnAbruptEnd(const char* path);
// The name is no longer the program's to remove (renamed, or removed).
void forgetAbruptEndName();
// Removes the recorded name. Async-signal-safe.
void cleanUpForAbruptEnd();

}  // namespace kyvadlo
