/*
 * Forks worker processes that share one anonymous mapping with the parent: a control block, then a
 * status per job, then the result records. RunWorkers sets the static pointers before it forks, so
 * parent and children use the mapping at the same address. The work callback claims numbers with
 * TakeJob and hands records back with StoreResult, while the parent polls, kills overdue workers,
 * reaps ended ones and starts replacements. A job is counted by whoever swaps its number out of
 * the worker's slot.
 */
#include "tools/botplay/Workers.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
const int WORKERS_MAX = 256;

struct Shared
{
    std::atomic<int> nNext;
    std::atomic<int> nDone;
    int nJobs;
    size_t nResultSize;
    // Per worker: the job under way (-1 none) and when it was taken.
    std::atomic<int> anCurrent[WORKERS_MAX];
    std::atomic<int64_t> anStarted[WORKERS_MAX];
};

Shared* s_pShared = nullptr;
int* s_pStatus = nullptr;
unsigned char* s_pResults = nullptr;
int s_nWorker = -1;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

pid_t StartWorker(const WorkerPool& pool, int nWorker)
{
    // The mapping starts zeroed and 0 is a valid job number, so the slot must hold -1 before the
    // parent first polls it.
    s_pShared->anCurrent[nWorker] = -1;
    // Text still in the stdio buffers would be copied into the child and printed twice.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0)
    {
        s_nWorker = nWorker;
        pool.fnWork();
        fflush(nullptr);
        // Skips the exit handlers and static destructors inherited from the parent; it does not
        // flush stdio either, hence the call before.
        _exit(0);
    }
    return pid;
}

// A job whose worker died or hung is over, with that status.
void Abandon(int nWorker, int nStatus)
{
    int nJob = s_pShared->anCurrent[nWorker].exchange(-1);
    // The worker ended between jobs, as on a normal exit, so there is nothing to mark.
    if (nJob < 0)
        return;
    s_pStatus[nJob] = nStatus;
    ++s_pShared->nDone;
}
} // namespace

int RunWorkers(const WorkerPool& pool, void* pResults, int* pStatus)
{
    if (pool.nWorkers < 1 || pool.nWorkers > WORKERS_MAX || pool.nJobs < 0)
        return 0;
    size_t nBytes = sizeof(Shared) + sizeof(int) * static_cast<size_t>(pool.nJobs) +
                    pool.nResultSize * static_cast<size_t>(pool.nJobs);
    void* pMemory =
        mmap(nullptr, nBytes, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (pMemory == MAP_FAILED)
        return 0;
    s_pShared = new (pMemory) Shared();
    s_pShared->nJobs = pool.nJobs;
    s_pShared->nResultSize = pool.nResultSize;
    s_pStatus = reinterpret_cast<int*>(s_pShared + 1);
    s_pResults = reinterpret_cast<unsigned char*>(s_pStatus + pool.nJobs);

    std::vector<pid_t> aPids(static_cast<size_t>(pool.nWorkers), -1);
    for (int w = 0; w < pool.nWorkers; ++w)
        aPids[static_cast<size_t>(w)] = StartWorker(pool, w);

    int nAlive = pool.nWorkers;
    while (nAlive > 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int w = 0; w < pool.nWorkers; ++w)
        {
            pid_t& pid = aPids[static_cast<size_t>(w)];
            if (pid <= 0)
                continue;
            int nJob = s_pShared->anCurrent[w];
            // A limit of 0 or less turns the check off; 60 means 60000 ms.
            int bHung = nJob >= 0 && pool.nJobTimeout > 0 &&
                        NowMs() - s_pShared->anStarted[w] > pool.nJobTimeout * 1000LL;
            if (bHung)
                kill(pid, SIGKILL);
            int nWait = 0;
            // After SIGKILL the wait may block, as the end is certain; otherwise WNOHANG keeps a
            // running worker from holding up the loop.
            if (waitpid(pid, &nWait, bHung ? 0 : WNOHANG) != pid)
                continue;
            Abandon(w, bHung ? JOB_HUNG : JOB_FAILED);
            pid = -1;
            --nAlive;
            // The pool stays full while work is left.
            if (s_pShared->nNext < pool.nJobs)
            {
                pid = StartWorker(pool, w);
                ++nAlive;
            }
        }
        if (pool.fnProgress)
            pool.fnProgress(s_pShared->nDone, pool.nJobs);
    }
    memcpy(pStatus, s_pStatus, sizeof(int) * static_cast<size_t>(pool.nJobs));
    memcpy(pResults, s_pResults, pool.nResultSize * static_cast<size_t>(pool.nJobs));
    munmap(pMemory, nBytes);
    s_pShared = nullptr;
    return 1;
}

int TakeJob()
{
    if (s_pShared == nullptr || s_nWorker < 0)
        return -1;
    // The last call of each worker raises the counter too: 10 jobs and 4 workers leave it at 14,
    // so it must be compared by range and not for equality.
    int nJob = s_pShared->nNext.fetch_add(1);
    if (nJob >= s_pShared->nJobs)
        return -1;
    // The time goes in before the job number; the other way round the parent could pair the new
    // job with an old time and kill the worker.
    s_pShared->anStarted[s_nWorker] = NowMs();
    s_pShared->anCurrent[s_nWorker] = nJob;
    return nJob;
}

void StoreResult(int nJob, const void* pResult, int nStatus)
{
    if (s_pShared == nullptr || nJob < 0 || nJob >= s_pShared->nJobs)
        return;
    memcpy(s_pResults + s_pShared->nResultSize * static_cast<size_t>(nJob), pResult,
           s_pShared->nResultSize);
    s_pStatus[nJob] = nStatus;
    // Record and status are in place before the swap, so a job counted as done has its result
    // ready.
    if (s_nWorker >= 0 && s_pShared->anCurrent[s_nWorker].exchange(-1) == nJob)
        ++s_pShared->nDone;
}
