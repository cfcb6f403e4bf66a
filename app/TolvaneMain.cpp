// The one application object.
#include "app/TolvaneApp.h"

CTolvaneApp theApp;
