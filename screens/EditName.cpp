#include "screens/EditName.h"

VELMORA_REGISTER_CLASS(CEditName, 0)

CEditName* g_pEditName = nullptr;

CEditName::~CEditName()
{
    if (g_pEditName == this)
        g_pEditName = nullptr;
}
