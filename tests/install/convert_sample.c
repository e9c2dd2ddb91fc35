/* A client of the installed engine: converts the files named on its command line into the
 * first argument and fails unless every file converted. */
#include <dravlinw.h>
#include <stdio.h>

static intptr_t ShowStatus(DravlinWindow *window, uint16_t message, uint16_t status, const char *name) {
    int *failures = (int *)window->context;
    if (message != WM_USER) return 0;
    printf("%s %u\n", name, (unsigned)status);
    if (status != STATUS_OK) ++*failures;
    return 1;
}

int main(int argc, char **argv) {
    int16_t major = 0, minor = 0;
    int failures = 0;
    DravlinWindow window = {ShowStatus, &failures};
    if (argc < 3) {
        fprintf(stderr, "usage: convert_sample DESTINATION SOURCE...\n");
        return 2;
    }
    DRAVLINVER(&major, &minor);
    if (major != 1 || minor != 0 || DRAVLININIT() != ENGINE_OK) return 1;
    if (DRAVLINMAIN(OPT_HEADER | OPT_MESSAGE | OPT_WRAP | OPT_ANSI, 0, 80, argv[1], (const char *const *)(argv + 2),
                    &window) != ENGINE_OK) {
        return 1;
    }
    if (DRAVLINEXIT() != ENGINE_OK) return 1;
    return failures == 0 ? 0 : 1;
}
