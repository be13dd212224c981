#include "app/workload.h"

bool workload_less(const Workload& a, const Workload& b)
{
    // std::string compares through char_traits<char>, which compares as unsigned bytes.
    if (a.tag != b.tag)
        return a.tag < b.tag;
    return a.name < b.name;
}
