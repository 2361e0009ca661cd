/* The least a program must do to read wave headers: for every path named in a list file (one
 * per line), open, fstat, one pread of the first 44 bytes, close; on THREADS threads that take
 * the next path in turn. The time of this program over the same files is the floor the
 * inspector's time is set against.
 *
 * Usage: header_floor THREADS LISTFILE   (prints how many files held at least 12 bytes) */
#define _GNU_SOURCE
#include <fcntl.h>
#include <pthread.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static char **paths;
static size_t count;
static atomic_size_t next_path;
static atomic_size_t readable;

static void *work(void *unused) {
    (void)unused;
    for (;;) {
        size_t i = atomic_fetch_add(&next_path, 1);
        if (i >= count)
            return NULL;
        int fd = open(paths[i], O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info;
        unsigned char header[44];
        if (fstat(fd, &info) == 0 && pread(fd, header, sizeof header, 0) >= 12)
            atomic_fetch_add(&readable, 1);
        close(fd);
    }
}

int main(int argc, char **argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: header_floor THREADS LISTFILE\n");
        return 2;
    }
    int threads = atoi(argv[1]);
    FILE *list = fopen(argv[2], "r");
    if (threads < 1 || list == NULL) {
        fprintf(stderr, "header_floor: need a thread count above 0 and a readable list\n");
        return 2;
    }
    size_t capacity = 1024;
    paths = malloc(capacity * sizeof *paths);
    char *line = NULL;
    size_t size = 0;
    ssize_t length;
    while ((length = getline(&line, &size, list)) > 0) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        if (count == capacity)
            paths = realloc(paths, (capacity *= 2) * sizeof *paths);
        paths[count++] = strdup(line);
    }
    fclose(list);
    pthread_t *ids = malloc((size_t)threads * sizeof *ids);
    for (int t = 0; t < threads; ++t)
        pthread_create(&ids[t], NULL, work, NULL);
    for (int t = 0; t < threads; ++t)
        pthread_join(ids[t], NULL);
    printf("%zu\n", (size_t)atomic_load(&readable));
    return 0;
}
