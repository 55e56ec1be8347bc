#pragma once

#include <fftw3.h>

#include <vector>

// Magnitude spectra of Hann-windowed frames of one size, reusing one FFT plan.
class Fft {
public:
    explicit Fft(int samples);
    ~Fft();
    Fft(const Fft&) = delete;
    Fft& operator=(const Fft&) = delete;

    // The `size` samples from `frame` on; samples outside [0, length) count as silence.
    // Returns size / 2 + 1 magnitudes, bin k at k * rate / size Hz.
    const std::vector<double>& magnitudes(const std::vector<double>& signal, long frame);

    const int size;

private:
    std::vector<double> window;
    std::vector<double> magnitude;
    double* input;
    fftw_complex* output;
    fftw_plan plan;
};
