#pragma once
// The rasteriser's band pool.

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace orva::lab3d::raster {

// A fixed set of worker threads that claim jobs (band indices) of the current run; the caller
// works too and returns once every job is finished, without waiting for workers that are slow
// to wake. The generation travels with the job cursor, so a worker that wakes late for an
// earlier run can claim nothing of a later one.
struct BandPool {
    using Job = void (*)(void* context, int index);

    explicit BandPool(int workers) {
        for (int i = 0; i < workers; ++i) {
            threads.emplace_back([this] { loop(); });
        }
    }
    ~BandPool() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        for (auto& th : threads) {
            th.join();
        }
    }

    void run(int count, Job job, void* context) {
        if (threads.empty() || count <= 1) {
            for (int i = 0; i < count; ++i) {
                job(context, i);
            }
            return;
        }
        quint64 gen;
        {
            std::lock_guard lock(mutex);
            gen = ++generation;
            m_job = job;
            m_context = context;
            m_count = count;
            finished.store(0, std::memory_order_relaxed);
            cursor.store(gen << 32, std::memory_order_release);
        }
        wake.notify_all();
        work(gen, job, context, count);
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return finished.load(std::memory_order_acquire) == count; });
    }

    void work(quint64 gen, Job job, void* context, int count) {
        quint64 v = cursor.load(std::memory_order_acquire);
        while ((v >> 32) == gen && int(v & 0xffffffffu) < count) {
            if (!cursor.compare_exchange_weak(v, v + 1, std::memory_order_acq_rel)) {
                continue; // v holds the new value
            }
            job(context, int(v & 0xffffffffu));
            if (finished.fetch_add(1, std::memory_order_acq_rel) + 1 == count) {
                std::lock_guard lock(mutex);
                done.notify_all();
            }
            v = cursor.load(std::memory_order_acquire);
        }
    }

    void loop() {
        quint64 seen = 0;
        for (;;) {
            quint64 gen;
            Job job;
            void* context;
            int count;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stop || generation != seen; });
                if (stop) {
                    return;
                }
                seen = gen = generation;
                job = m_job;
                context = m_context;
                count = m_count;
            }
            work(gen, job, context, count);
        }
    }

    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable done;
    std::atomic<quint64> cursor{0}; // generation << 32 | next job
    std::atomic<int> finished{0};
    Job m_job = nullptr;
    void* m_context = nullptr;
    int m_count = 0;
    quint64 generation = 0;
    bool stop = false;
};

} // namespace orva::lab3d::raster
