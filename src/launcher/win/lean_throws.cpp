// The standard library reports a misuse (a string or vector past its size limit, an index
// out of range, an allocation too large) by throwing through these functions. The
// launcher catches none of those exceptions, so each would end it through std::terminate.
// Defined here, in the executable itself, they take the library's place and end it at
// once: the library's own bring the exception classes and an old second copy of
// std::string's code, about 30 KiB.
#include <cstdlib>  // also tells which standard library this is

#if defined(__GLIBCXX__)
#include <bits/functexcept.h>

namespace std {
void __throw_bad_exception() { std::abort(); }
void __throw_bad_alloc() { std::abort(); }
void __throw_bad_array_new_length() { std::abort(); }
void __throw_bad_cast() { std::abort(); }
void __throw_bad_typeid() { std::abort(); }
void __throw_logic_error(const char*) { std::abort(); }
void __throw_domain_error(const char*) { std::abort(); }
void __throw_invalid_argument(const char*) { std::abort(); }
void __throw_length_error(const char*) { std::abort(); }
void __throw_out_of_range(const char*) { std::abort(); }
void __throw_out_of_range_fmt(const char*, ...) { std::abort(); }
void __throw_runtime_error(const char*) { std::abort(); }
void __throw_range_error(const char*) { std::abort(); }
void __throw_overflow_error(const char*) { std::abort(); }
void __throw_underflow_error(const char*) { std::abort(); }
}  // namespace std
#endif
