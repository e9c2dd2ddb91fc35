/* A client of the engine's cabinet lists: prints the folders of the cabinet named by the first
 * argument as "name|path|result|messages" lines, the result being that of its message list. */
#include <dravlinw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
    const uint32_t size = 1u << 20;
    void *folders = calloc(1, 65535);
    void *messages = calloc(1, size);
    if (argc != 2 || folders == NULL || messages == NULL) return 2;
    if (DLL_GETFOLDERLIST(argv[1], folders, 65535) != LIST_OK) return 1;
    for (const FolderListRecord *folder = (const FolderListRecord *)folders; folder->path != NULL; ++folder) {
        unsigned count = 0;
        memset(messages, 0, size); /* zero-filled, as the cabinet inspector passes it */
        const uint16_t result = DLL_GETMESSAGELISTEX(folder->path, messages, size);
        for (const MessageListRecord *m = (const MessageListRecord *)messages; m->path != NULL; ++m) ++count;
        printf("%s|%s|%u|%u\n", folder->name, folder->path, (unsigned)result, count);
    }
    free(messages);
    free(folders);
    return 0;
}
