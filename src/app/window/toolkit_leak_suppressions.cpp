// Sanitizer builds only: Tcl, Tk and the X and font libraries under them keep memory until
// the process ends on purpose; the leak checker is told not to report what they hold.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libtcl8.6.so\n"
         "leak:libtk8.6.so\n"
         "leak:libtkdnd2.6.so\n"
         "leak:libX11.so\n"
         "leak:libXft.so\n"
         "leak:libfontconfig.so\n"
         "leak:libfreetype.so\n";
}
