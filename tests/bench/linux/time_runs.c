/* Times a program's runs for the Linux bench: starts it SAMPLES times, one
 * after another, with its output thrown away, and prints each run's wall
 * time in milliseconds, from the spawn to its end, one line a run. Fails,
 * naming the run, when one does not end with exit status 0: a figure never
 * stands for work that was not done.
 *
 *   time_runs SAMPLES PROGRAM [ARGUMENT...]
 */
#include <fcntl.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char **environ;

static double run_clock_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

int main(int argc, char **argv)
{
    if (argc < 3 || atoi(argv[1]) < 1) {
        fputs("usage: time_runs SAMPLES PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int samples = atoi(argv[1]);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    for (int i = 1; i <= samples; ++i) {
        pid_t child;
        int status = 0;
        const double start = run_clock_ms();
        if (posix_spawn(&child, argv[2], &quiet, NULL, argv + 2, environ) != 0 || waitpid(child, &status, 0) != child) {
            perror(argv[2]);
            return 1;
        }
        const double took = run_clock_ms() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fprintf(stderr, "%s: run %d of %d did not end with exit status 0\n", argv[2], i, samples);
            return 1;
        }
        printf("%.3f\n", took);
    }
    return 0;
}
