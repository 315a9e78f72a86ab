/* Runs one program for bench/run and reports what the kernel counted for it alone:
 *
 *   launch REPORT PROGRAM [ARGS...]
 *       writes "WALL_SECONDS CPU_SECONDS PEAK_KIB" to REPORT and ends with the program's status
 *       (128 + the signal when a signal ended it).
 *
 * The kernel keeps a process's peak resident memory across exec, so a program started straight
 * from a large parent (the Python runner, some 15-20 MiB) reports the parent's size whenever its
 * own is smaller. Forked from this small program, it starts from this program's size instead.
 */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double seconds(struct timeval t) { return (double)t.tv_sec + (double)t.tv_usec / 1e6; }

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: launch REPORT PROGRAM [ARGS...]\n");
        return 2;
    }
    struct timespec start, end;
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t child = fork();
    if (child < 0) {
        perror("launch: fork");
        return 2;
    }
    if (child == 0) {
        execvp(argv[2], argv + 2);
        perror("launch: exec");
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(child, &status, 0, &usage) < 0) {
        perror("launch: wait4");
        return 2;
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    FILE* report = fopen(argv[1], "w");
    if (!report) {
        perror("launch: report");
        return 2;
    }
    const double wall = (double)(end.tv_sec - start.tv_sec) + (double)(end.tv_nsec - start.tv_nsec) / 1e9;
    fprintf(report, "%.6f %.6f %ld\n", wall, seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss);
    if (fclose(report) != 0) {
        perror("launch: report");
        return 2;
    }
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return WEXITSTATUS(status);
}
