/*
 * Holds the one registered MainServices pointer; it stays null until SetMainServices is called.
 */
#include "link/MainServices.h"

namespace {
MainServices* g_services = nullptr;
}

void SetMainServices(MainServices* services)
{
    g_services = services;
}

MainServices* GetMainServices()
{
    return g_services;
}
