// libstdc++'s default terminate handler writes the uncaught exception's demangled type to
// stderr: that brings the demangler and printf's engine, about 60 KiB, into an executable
// that has no console to write to. Defined here, in the executable itself, it takes the
// library's place; an uncaught exception still ends the program.
#include <cstdlib>  // also tells which standard library this is

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler();
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
#endif
