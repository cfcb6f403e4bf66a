/*
 * Answers the portable string lookup from the linked resource bytes.
 */
#include "platform/resources.h"

#include "platform/posix/resource_data.h"

bool LoadResString(unsigned id, std::string& text) { return resdata::LoadString(id, text); }
