// Preloaded into the sanitizer replay of tools/run-tests.sh: dlclose does nothing, so every
// library stays mapped until the process ends. A graphics driver (Mesa's swrast_dri.so) is
// unloaded when its GL context goes; LeakSanitizer runs at exit, and the blocks that the
// driver's own globals still held would be reported as leaks of an unknown module, which
// no report can name. Kept loaded, its globals are roots again and any real leak of it is
// reported with its name.
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
