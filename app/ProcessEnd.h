#pragma once

namespace app {

// Ends the process with `code` once the game has closed, that is once everything a player could
// lose is on disk: the records' last writes committed, the threads joined, SDL shut (the caller's
// context is gone). What exit() would still do, the runtime's and the libraries' tidying up of
// memory the system takes back anyway, is skipped: stdout and stderr are flushed and the process
// ends at once. A build with a sanitizer returns `code` instead, for a normal exit: its leak
// checker runs there.
int EndProcess(int code);

}  // namespace app
