#pragma once

// Many independent bot games at once: a pool of worker processes that take
// numbered jobs from a shared counter and put each result into its own slot
// of a shared table, so that the parent sees every result as it comes and
// can show progress. A worker that does not finish a job within the time
// limit is killed and replaced; its job is marked hung.
//
// The game holds global state (the object table, SDL, the fake clock), so
// games run in processes, never in threads; the parent starts none itself.

#include <cstddef>
#include <functional>

// How one job ended, beside its own result record.
enum JOB_STATUS
{
    JOB_WAITING,
    JOB_DONE,
    JOB_HUNG,
    JOB_FAILED,
};

struct WorkerPool
{
    int nJobs;
    int nWorkers;
    // Real seconds after which a job counts as hung.
    int nJobTimeout;
    // The size of one job's result record.
    size_t nResultSize;
    // Runs in a worker: takes jobs with TakeJob until it returns -1 and
    // stores each result with StoreResult.
    std::function<void()> fnWork;
    // Called in the parent about twice a second with the jobs finished.
    std::function<void(int nDone, int nJobs)> fnProgress;
};

// Runs the pool; afterwards pResults holds nJobs records and pStatus their
// JOB_STATUS. 0 when the workers could not be started.
int RunWorkers(const WorkerPool& pool, void* pResults, int* pStatus);

// In a worker: the next job's number, or -1 when none is left.
int TakeJob();
// In a worker: the job is done (or failed) with this result.
void StoreResult(int nJob, const void* pResult, int nStatus);
