#include "labels/TFixCriticalSection.h"

TFixCriticalSection &TFixCriticalSection::instance()
{
    // Never destroyed: a job may still be ending while the process exits.
    static TFixCriticalSection *trava = new TFixCriticalSection;
    return *trava;
}
