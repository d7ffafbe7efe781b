/*
 * The record the program hands the section-editor library (libscrivo.so):
 * one per opened section, filled by the program, then passed by address to
 * SCRIVO_Editor. Plain C so the library can be built on its own.
 *
 * Rules of the boundary:
 * - The caller sets `size` to sizeof(EdiIFace) and `version` to
 *   EDIIFACE_VERSION; a library refuses (returns EDI_RESULT_BAD_RECORD) a record
 *   whose size is smaller than its version has or whose version it does not
 *   know. Version 1 records (without the fields after `onAdvise`) are still
 *   taken: they cannot close one section's window, and their saves count as
 *   taken when reported.
 * - Every text is a copy, zero-terminated inside its array; nothing in the
 *   record points into the program's own data. Paths are local file-system
 *   paths (bytes as the file system takes them); the section name holds the
 *   project's own bytes (Windows-1252).
 * - Integers are native 32-bit; the header layout is the 160-byte stored form
 *   of the section's page-header layout.
 * - Callbacks are called on the thread that called SCRIVO_Editor, with the
 *   `user` pointer given in the record. A callback may be null: the library
 *   then skips that report.
 */
#ifndef TAMRIN_EDITOR_EDIIFACE_H
#define TAMRIN_EDITOR_EDIIFACE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define EDIIFACE_VERSION 2
#define EDIIFACE_VERSION_1 1
#define EDIIFACE_PATH_SIZE 4096
#define EDIIFACE_NAME_SIZE 256
#define EDIIFACE_HDRLAYOUT_SIZE 160

/* Commands. */
#define EDI_COMMAND_OPEN 1     /* open the section named in the record */
#define EDI_COMMAND_SHUTDOWN 4 /* the program is ending: close every editor */
/* Version 2: the program ends the edit of the section codenum. Its window
 * asks the writer Save or Discard (there is no staying), reports, and closes. */
#define EDI_COMMAND_CLOSE 5

/* Codenum of the shut-down call. */
#define EDI_CODENUM_NONE 0xFFFF

/* Interface language of the program (the editor's menus and messages). */
#define EDI_LANGUAGE_ENGLISH 0
#define EDI_LANGUAGE_FRENCH 1

/* Return values of SCRIVO_Editor (the program logs anything but OK). */
#define EDI_RESULT_OK 0
#define EDI_RESULT_BAD_RECORD 1 /* size or version not understood */
#define EDI_RESULT_FAILED 2     /* the section could not be opened */

/* The editor has closed the section codenum. */
typedef void (*EdiCloseCallback)(void* user, int codenum);
/* Reserved: takes one integer; the program does nothing with it. */
typedef void (*EdiSecondCallback)(void* user, int value);
/* An editor event (the advise codes: 1 save, 2 save and close, 3 discard,
 * 5 page count, 6 printing complete, ...) with its count, value and extra. */
typedef void (*EdiAdviseCallback)(void* user, int codenum, int code, int count, int value, int extra);
/* Version 2: the same report, answered: 0 when the program took it; else not
 * 0, with why in reason (zero-terminated, at most reasonSize bytes). The
 * editor says "Saved." only for a save the program took. */
typedef int (*EdiAdviseResultCallback)(void* user, int codenum, int code, int count, int value, int extra,
                                       char* reason, int reasonSize);

typedef struct EdiIFace {
    uint32_t size;    /* sizeof(EdiIFace) as the program was built */
    uint32_t version; /* EDIIFACE_VERSION */

    uint16_t command;  /* EDI_COMMAND_OPEN or EDI_COMMAND_SHUTDOWN */
    uint16_t codenum;  /* the section; EDI_CODENUM_NONE in the shut-down call */
    int32_t paraFormat; /* 1: the section uses the narrow tab table */

    char dataPath[EDIIFACE_PATH_SIZE];    /* the working data file; empty when none */
    char sectionName[EDIIFACE_NAME_SIZE]; /* the section's file name as the project keeps it */
    char projectPath[EDIIFACE_PATH_SIZE]; /* the project file of the section's slot */

    int32_t showIconBar;      /* setting EditShowIconBar (default 1) */
    int32_t suppressReformat; /* from the edit request; 0 without one */

    char workingPath[EDIIFACE_PATH_SIZE]; /* the section's open working file; empty for none */
    char pdfPath[EDIIFACE_PATH_SIZE];     /* where a PDF print goes (project path unless asked) */

    int32_t suppressRepaginate; /* 1: do not repaginate on save */
    int32_t topLine;            /* 1: print the top rule line */
    int32_t constantOne;        /* always 1 */
    int32_t alignPartNames;     /* from the edit request (open only); else 0 */
    int32_t alignArticleTitles; /* likewise */
    int32_t pageWidth;          /* document width (default 660) */
    int32_t margins[4];         /* print margins: first, third, second, fourth header word */
    uint8_t headerLayout[EDIIFACE_HDRLAYOUT_SIZE]; /* the stored page-header layout */

    int32_t language; /* EDI_LANGUAGE_ENGLISH or EDI_LANGUAGE_FRENCH */
    int32_t reserved; /* 0; keeps the pointers below 8-byte aligned */

    void* user; /* passed back as the first argument of every callback */
    EdiCloseCallback onClose;
    EdiSecondCallback onSecond;
    EdiAdviseCallback onAdvise;

    /* Version 2 on. When set, reports go here instead of onAdvise. */
    EdiAdviseResultCallback onAdviseResult;
} EdiIFace;

/* The size of a version 1 record: everything before onAdviseResult. */
#define EDIIFACE_VERSION_1_SIZE (offsetof(EdiIFace, onAdviseResult))

/* The library's single entry point, looked up by this exact name. */
typedef int (*EdiEntryPoint)(EdiIFace* record);
#define EDIIFACE_ENTRY_NAME "SCRIVO_Editor"

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
extern "C" int SCRIVO_Editor(EdiIFace* record);
#else
int SCRIVO_Editor(EdiIFace* record);
#endif

#endif /* TAMRIN_EDITOR_EDIIFACE_H */
