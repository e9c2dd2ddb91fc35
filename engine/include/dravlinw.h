/* dravlinw.h - the C interface of the Dravlin conversion engine.
 *
 * The engine converts the message files of a CIM filing cabinet into text or into
 * comma-separated rows, and lists the folders and messages of a cabinet. Every entry
 * point reports failures as the numbers below; nothing is thrown across this boundary.
 */
#ifndef DRAVLINW_H
#define DRAVLINW_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Option flags of DRAVLINMAIN; bits not listed are ignored. */
#define OPT_HEADER    0x0001u /* short header block of each message */
#define OPT_MESSAGE   0x0002u /* message bodies */
#define OPT_MAXHEADER 0x0004u /* every field of every record (implies OPT_HEADER) */
#define OPT_MSGMAP    0x0010u /* forum threads as a drawn message map */
#define OPT_DATABASE  0x0020u /* comma-separated rows instead of text blocks */
#define OPT_ANSI      0x0040u /* text as stored (Windows ANSI); clear: OEM code page 437 */
#define OPT_WRAP      0x0080u /* use margin and line length, wrap bodies */
#define OPT_APPEND    0x0100u /* append to the destination instead of replacing it */
#define OPT_VIEWER    0x1000u /* no separator lines; threads stop at 32768 bytes */
#define OPT_UTF8      0x2000u /* text read as for OPT_ANSI, written as UTF-8 */

/* Status of one source file, sent with the status message. */
#define STATUS_OK           0u
#define STATUS_NOT_FOUND    101u
#define STATUS_BAD_FORMAT   102u
#define STATUS_OPEN_ERROR   103u
#define STATUS_HEADER_ERROR 104u
#define STATUS_BODY_ERROR   105u
#define STATUS_WRITE_ERROR  106u /* the output could not be written: the run stops, nothing of it is kept */

/* Results of DRAVLININIT, DRAVLINMAIN and DRAVLINEXIT. */
#define ENGINE_OK            0u
/* ENGINE_DEST_ERROR: the destination cannot be opened, or is an existing CIM file. DRAVLINMAIN gives it
   too when memory runs out during a run: nothing of the run is kept, as with a destination that cannot
   be opened, and its callers know ENGINE_NO_MEMORY only as an answer of DRAVLININIT, while they show
   this one as an output file that could not be made and count it as an error. */
#define ENGINE_DEST_ERROR    1u
#define ENGINE_WRITE_ERROR   2u /* a write failed: the destination is as it was before the run */
#define ENGINE_NO_MEMORY     3u
#define ENGINE_NO_SOURCES    4u
#define ENGINE_NOT_READY     5u
#define ENGINE_ALREADY_READY 6u

/* Results of DLL_GETFOLDERLIST and DLL_GETMESSAGELIST. */
#define LIST_OK          0u
#define LIST_NO_KEYFILE  100u
#define LIST_BAD_KEYFILE 101u
#define LIST_BUFFER_FULL 102u
#define LIST_BAD_MESSAGE 103u

/* The file type byte at offset 9 of every CIM file, and the two results of the type probe
 * that are not file types. */
#define FILE_TYPE_EMAIL           1u
#define FILE_TYPE_FORUM_MESSAGE   2u
#define FILE_TYPE_FORUM_THREAD    3u
#define FILE_TYPE_DISPLAY_ARTICLE 5u
#define FILE_TYPE_NEWS_STORY      6u
#define FILE_TYPE_INVALID         0xFEu
#define FILE_TYPE_UNREADABLE      0xFFu

/* The status message number, and the size of each of the engine's three work buffers. */
#ifndef WM_USER /* <windows.h> defines the same number */
#define WM_USER          0x0400u
#endif
#define WORK_BUFFER_SIZE 0xFFE0u

typedef struct DravlinWindow DravlinWindow;
/* A window procedure: answers one message; the answer of the status message means continue (non-zero) or stop (0). */
typedef intptr_t (*DravlinWindowProc)(DravlinWindow *window, uint16_t message, uint16_t wParam, const char *lParam);
struct DravlinWindow {
    DravlinWindowProc proc; /* null: the window handles no message and answers 0 */
    void *context;          /* owner's data, untouched by the engine */
};

void     DRAVLINVER(int16_t *major, int16_t *minor);
uint16_t DRAVLININIT(void);
uint16_t DRAVLINMAIN(uint16_t flags, int16_t margin, int16_t lineLength,
                     const char *destination, const char *const *sources, DravlinWindow *statusWindow);
uint16_t DRAVLINEXIT(void);
uint16_t DLL_GETMESSAGELIST(const char *folderPath, void *buffer, uint16_t bufferSize);
uint16_t DLL_GETFOLDERLIST(const char *cabinetPath, void *buffer, uint16_t bufferSize);
/* The same lists without the 16-bit ceiling of the block: for folders of many hundred messages. */
uint16_t DLL_GETMESSAGELISTEX(const char *folderPath, void *buffer, uint32_t bufferSize);
uint16_t DLL_GETFOLDERLISTEX(const char *cabinetPath, void *buffer, uint32_t bufferSize);

typedef struct FolderListRecord  { const char *path; const char *name; } FolderListRecord;
typedef struct MessageListRecord { const char *path; uint16_t fileType; const char *typeText;
                                   const char *subject; const char *owner; const char *date; } MessageListRecord;

#ifdef __cplusplus
}
#endif

#endif /* DRAVLINW_H */
