#pragma once
// While a TOrdinaryUserFiles lives, files are created and opened with the permissions of an ordinary user, so
// that a folder without write permission refuses writes also when the tests run as root (the file-system user
// of the thread changes; everything else stays).

#ifdef __linux__
#include <sys/fsuid.h>
#include <unistd.h>
#endif

class TOrdinaryUserFiles {
public:
    TOrdinaryUserFiles() {
#ifdef __linux__
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
            FChanged = true;
        }
#endif
    }
    ~TOrdinaryUserFiles() {
#ifdef __linux__
        if (FChanged) {
            setfsuid(0);
            setfsgid(0);
        }
#endif
    }

private:
    bool FChanged = false;
};
