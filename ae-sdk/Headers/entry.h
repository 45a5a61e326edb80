// Export of the module's two entry points; everything else in the module stays hidden.
#pragma once

#ifdef _WIN32
#define DllExport __declspec(dllexport)
#else
#define DllExport __attribute__((visibility("default")))
#endif
