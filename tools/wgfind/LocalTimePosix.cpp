/*
 * Fills the calendar fields with localtime_r, which uses no shared buffer.
 */
#include "LocalTime.h"

std::tm LocalCalendarTime(std::time_t time) {
    std::tm local{};
    ::localtime_r(&time, &local);
    return local;
}
