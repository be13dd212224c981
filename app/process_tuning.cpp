#include "app/process_tuning.h"

#include <sys/stat.h>

void tuneProcess()
{
    // Whatever the umask the program was started with, no one else may change
    // what it makes: the service loads the models and config.json, and the
    // settings steer the program. The folders it shares with the service get
    // their group write explicitly.
    umask(umask(0) | S_IWGRP | S_IWOTH);
}
