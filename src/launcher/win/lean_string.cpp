// From GCC 13 on, C++20 code calls std::string's out-of-line replace helper in the library
// instead of instantiating it: the object that holds it brings every other member of the
// library's std::string along, about 18 KiB the launcher never calls. Instantiated here, in
// the executable itself, the helper is found first and that object is never linked.
#include <string>

#if defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 13 && _GLIBCXX_USE_CXX11_ABI && __cplusplus > 201703L
template void std::string::_M_replace_cold(char*, size_type, const char*, const size_type, const size_type);
#endif
