/* A preload library that makes reads of one chosen file fail part-way, as a scratched disc
 * does. Driven by the environment:
 *   KRAEVED_FAULT_FILE   the end of the file's path ("/INI/THEME.INI"); nothing fails without it
 *   KRAEVED_FAULT_AFTER  how many bytes from the start still read (default 0)
 *   KRAEVED_FAULT_ERRNO  EIO (default) or EAGAIN: the error every read at or past that point gets
 * A read that would cross the point returns the bytes before it; the next read fails. The file
 * is recognised by the path its descriptor was opened with (/proc/self/fd), so the library
 * needs no bookkeeping of opens and serves every way of opening (open, open64, openat, fopen).
 * A test running in-process changes the fault between its cases with readfault_configure(),
 * found with dlsym(); the environment gives the fault a started program has from its start.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

#include <pthread.h>

typedef ssize_t (*read_fn)(int, void *, size_t);
typedef ssize_t (*pread_fn)(int, void *, size_t, off_t);

/* The fault, read under the lock: the program's threads read while a test changes it. */
static pthread_mutex_t fault_lock = PTHREAD_MUTEX_INITIALIZER;
static char fault_suffix[1024];
static off_t fault_offset;
static int fault_code = EIO;

void readfault_configure(const char *suffix, long long after, int code)
{
    pthread_mutex_lock(&fault_lock);
    snprintf(fault_suffix, sizeof fault_suffix, "%s", suffix ? suffix : "");
    fault_offset = (off_t)after;
    fault_code = code;
    pthread_mutex_unlock(&fault_lock);
}

__attribute__((constructor)) static void configure_from_environment(void)
{
    const char *file = getenv("KRAEVED_FAULT_FILE");
    const char *after = getenv("KRAEVED_FAULT_AFTER");
    const char *code = getenv("KRAEVED_FAULT_ERRNO");
    readfault_configure(file, after ? strtoll(after, NULL, 10) : 0,
                        code && strcmp(code, "EAGAIN") == 0 ? EAGAIN : EIO);
}

/* Whether fd is the chosen file; if so, where and how its reads fail. */
static int is_faulty(int fd, off_t *after, int *code)
{
    char want[sizeof fault_suffix];
    pthread_mutex_lock(&fault_lock);
    memcpy(want, fault_suffix, sizeof want);
    *after = fault_offset;
    *code = fault_code;
    pthread_mutex_unlock(&fault_lock);
    if (!want[0])
        return 0;
    char link[64];
    char path[4096];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n <= 0)
        return 0;
    path[n] = '\0';
    const size_t len = strlen(want);
    return (size_t)n >= len && strcmp(path + n - len, want) == 0;
}

/* How many of n bytes at pos may be read; -1 with errno set when none may. */
static ssize_t allowed(off_t pos, size_t n, off_t after, int code)
{
    if (pos >= after) {
        errno = code;
        return -1;
    }
    return (ssize_t)((off_t)n < after - pos ? (off_t)n : after - pos);
}

ssize_t read(int fd, void *buf, size_t n)
{
    static read_fn real;
    if (!real)
        real = (read_fn)dlsym(RTLD_NEXT, "read");
    off_t after;
    int code;
    if (n > 0 && is_faulty(fd, &after, &code)) {
        const off_t pos = lseek(fd, 0, SEEK_CUR);
        if (pos >= 0) {
            const ssize_t may = allowed(pos, n, after, code);
            if (may < 0)
                return -1;
            n = (size_t)may;
        }
    }
    return real(fd, buf, n);
}

static ssize_t faulty_pread(pread_fn real, int fd, void *buf, size_t n, off_t offset)
{
    off_t after;
    int code;
    if (n > 0 && is_faulty(fd, &after, &code)) {
        const ssize_t may = allowed(offset, n, after, code);
        if (may < 0)
            return -1;
        n = (size_t)may;
    }
    return real(fd, buf, n, offset);
}

ssize_t pread(int fd, void *buf, size_t n, off_t offset)
{
    static pread_fn real;
    if (!real)
        real = (pread_fn)dlsym(RTLD_NEXT, "pread");
    return faulty_pread(real, fd, buf, n, offset);
}

ssize_t pread64(int fd, void *buf, size_t n, off_t offset)
{
    static pread_fn real;
    if (!real)
        real = (pread_fn)dlsym(RTLD_NEXT, "pread64");
    return faulty_pread(real, fd, buf, n, offset);
}
