/*
 * Stores one host pointer: SetDialogHost replaces it, GetDialogHost returns it.
 */
#include "dialogs/DialogHost.h"

namespace {
DialogHost* g_host = nullptr;
}

void SetDialogHost(DialogHost* host)
{
    g_host = host;
}

DialogHost* GetDialogHost()
{
    return g_host;
}
