#include "screens/Desk.h"

CDesk::~CDesk() = default;
