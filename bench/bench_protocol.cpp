// The request and answer codec against the budget "at least half of openssl's AES-256-CBC at
// 1 KiB": compare requestEncode and answerOpen with
//   openssl speed -evp aes-256-cbc -bytes 1024
// The raw cipher rows show how much of the time the AES step alone takes.
#include <random>
#include <string>

#include <benchmark/benchmark.h>

#include "config/BuildConfig.h"
#include "protocol/AnswerStatus.h"
#include "protocol/MessageCodec.h"
#include "protocol/ParameterCodec.h"

namespace {

constexpr std::size_t kMessageBytes = 1024;

// Parameters of a typical request, topped up with a nickname-like text until the JSON text is
// 1 KiB.
protocol::ParameterMap requestParameters() {
    protocol::ParameterMap parameters = {
        {"lt", "1700000000"},
        {"uid", "1234567"},
        {"theme", "3"},
        {"lines", "243"},
        {"bet", "5000"},
        {"free", "0"},
        {"did", "3f2a9c1e-77b0-4d1e-9a51-0c2b7d8e4f60"},
    };
    const std::size_t rest = kMessageBytes - protocol::ParameterCodec::encode(parameters).size();
    parameters["nick"] = std::string(rest - std::string_view(R"(,"nick":"")").size(), 'n');
    return parameters;
}

// A 1 KiB answer in the server's style (numbers sent as strings, a list of entries), padded
// with a text member to exactly 1 KiB.
std::string answerJson() {
    std::string json = R"({"status":"ok","coins":"123456789.000000","exp":"22000","list":[)";
    for (int entry = 0; entry < 16; ++entry) {
        json += (entry == 0 ? R"({"uid":")" : R"(,{"uid":")") + std::to_string(entry) +
                R"(","score":"99887766"})";
    }
    const std::string_view padStart = R"(],"pad":")";
    const std::string_view end = R"("})";
    json += padStart;
    json.append(kMessageBytes - json.size() - end.size(), 'p');
    json += end;
    return json;
}

std::string randomBytes(std::size_t size) {
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(random() % 255 + 1);
    }
    return bytes;
}

void requestEncode(benchmark::State& state) {
    const protocol::MessageCodec codec(config::kCipherPass);
    const protocol::ParameterMap parameters = requestParameters();
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.sealParameters(parameters));
    }
    state.SetBytesProcessed(
        state.iterations() *
        static_cast<std::int64_t>(protocol::ParameterCodec::encode(parameters).size()));
}
BENCHMARK(requestEncode);

void answerOpen(benchmark::State& state) {
    const protocol::MessageCodec codec(config::kCipherPass);
    const std::string json = answerJson();
    const std::string sealed = codec.seal(json);
    if (codec.openAnswer(sealed) != json) {
        state.SkipWithError("the answer does not pass the status check");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(codec.openAnswer(sealed));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(json.size()));
}
BENCHMARK(answerOpen);

void aesEncrypt(benchmark::State& state) {
    const protocol::Cipher cipher(config::kCipherPass);
    const std::string plain = randomBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.encrypt(plain));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(aesEncrypt)->Arg(1024)->Arg(16384);

void aesDecrypt(benchmark::State& state) {
    const protocol::Cipher cipher(config::kCipherPass);
    const std::string sealed =
        cipher.encrypt(randomBytes(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.decrypt(sealed));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(aesDecrypt)->Arg(1024)->Arg(16384);

}  // namespace
