#pragma once
// What the cases of one benchmark program share (a library of 100 000 records, a
// screen over it): built on first use and destroyed by main before it returns. A
// function-local static would be destroyed during exit, after the statics its close
// still uses (the code-page converter's), and the program would end in a crash after
// printing its results.
#include <benchmark/benchmark.h>

#include <memory>

template <typename T> class SharedForRun {
public:
    static T& Get()
    {
        std::unique_ptr<T>& slot = Slot();
        if (!slot)
            slot = std::make_unique<T>();
        return *slot;
    }
    static void Release() { Slot().reset(); }

private:
    static std::unique_ptr<T>& Slot()
    {
        static std::unique_ptr<T> slot;
        return slot;
    }
};

// Runs the benchmarks the command line asks for, then destroys what they shared.
template <typename... Shared> int RunBenchmarksThenRelease(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    (SharedForRun<Shared>::Release(), ...);
    return 0;
}
