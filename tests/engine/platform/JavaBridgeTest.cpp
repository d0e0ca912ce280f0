/*
 * Tests the parsing of Java method descriptors and the routing of static calls through JavaBridge
 * to a provider written in C++, with no Java VM involved. RecordingProvider is registered under a
 * class name, stores each call it gets and picks its answer by method name. A typed call parses
 * its descriptor, checks the arguments against it, asks the provider and checks the type of the
 * answer. A class or method that is not found is an ordinary empty or false result, while a call
 * that contradicts its descriptor reports an assertion failure.
 */
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Assert.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/JavaSignature.h"

namespace engine {
namespace {

TEST(JavaSignatureTest, ReadsTheDescriptorsTheBridgeCarries) {
    using T = JavaType;
    const struct {
        const char* descriptor;
        std::vector<JavaType> parameters;
        JavaType result;
    } cases[] = {
        {"()V", {}, T::Void},
        {"()Ljava/lang/String;", {}, T::String},
        {"(Ljava/lang/String;)V", {T::String}, T::Void},
        {"(J)Ljava/lang/String;", {T::Long}, T::String},
        {"(ZIJDLjava/lang/String;)I", {T::Boolean, T::Int, T::Long, T::Double, T::String}, T::Int},
        {"(Ljava/lang/String;Ljava/lang/String;)Z", {T::String, T::String}, T::Boolean},
    };
    for (const auto& testCase : cases) {
        const std::optional<JavaSignature> signature = JavaSignature::parse(testCase.descriptor);
        // The checks below dereference the optional, so a failed parse has to end the test here.
        ASSERT_TRUE(signature.has_value()) << testCase.descriptor;
        EXPECT_EQ(signature->parameterTypes(), testCase.parameters) << testCase.descriptor;
        EXPECT_EQ(signature->returnType(), testCase.result) << testCase.descriptor;
    }
}

TEST(JavaSignatureTest, RefusesOtherTypesAndMalformedDescriptors) {
    // Some of these are valid in Java but not carried by the bridge: float, arrays and classes
    // other than String. The others are malformed, such as void as a parameter, a missing
    // semicolon or parenthesis, or text left over after the return type.
    for (const char* descriptor : {"", "V", "()", "(V)V", "(F)V", "([I)V", "(Ljava/lang/Object;)V",
                                   "(Ljava/lang/String)V", "(I", "()VV", "()Ljava/lang/String"}) {
        EXPECT_FALSE(JavaSignature::parse(descriptor).has_value()) << descriptor;
    }
}

// A class that records its calls and answers by method name.
class RecordingProvider : public JavaClassProvider {
public:
    std::optional<JavaValue> callStaticMethod(std::string_view method, std::string_view signature,
                                              std::span<const JavaValue> arguments) override {
        // The arguments are copied because a span does not own its elements, and the tests look at
        // them after the call has ended. Recording comes before the answer, so calls to unknown
        // methods are kept too.
        calls.push_back({std::string(method), std::string(signature),
                         std::vector<JavaValue>(arguments.begin(), arguments.end())});
        if (method == "name") {
            return std::string("desktop");
        }
        if (method == "store") {
            // A void method answers with monostate, which says that it ran. The nullopt at the end
            // says there is no such method, and callStaticVoidMethod turns the two into true and
            // false.
            return std::monostate();
        }
        if (method == "count") {
            return std::int32_t{7};
        }
        if (method == "enabled") {
            return true;
        }
        if (method == "wrongType") {
            // The test calls this method with a descriptor that promises a string, so the int
            // answer creates the mismatch.
            return std::int32_t{1};
        }
        return std::nullopt;
    }

    struct Call {
        std::string method;
        std::string signature;
        std::vector<JavaValue> arguments;
    };
    std::vector<Call> calls;
};

class JavaBridgeTest : public ::testing::Test {
protected:
    // Registration is static state of JavaBridge, so TearDown has to clear it. It goes by name, so
    // it also removes a replacement provider, and it must cope with a test that has already
    // unregistered the class.
    void SetUp() override { JavaBridge::registerProvider("Companion", provider_); }
    void TearDown() override { JavaBridge::unregisterProvider("Companion"); }

    // Runs `call` and returns the programmer errors it reported.
    template <typename Call>
    static int assertFailuresOf(Call call) {
        // Static so that the handler, a lambda without captures, can reach it. It keeps its value
        // between calls, hence the reset on the next line.
        static int failures = 0;
        failures = 0;
        const AssertHandler previous = assertHandler();
        setAssertHandler([](const char*, const char*, int) { ++failures; });
        call();
        setAssertHandler(previous);
        return failures;
    }

    std::shared_ptr<RecordingProvider> provider_ = std::make_shared<RecordingProvider>();
};

TEST_F(JavaBridgeTest, TypedCallsReachTheProviderOfTheClassWithTheirArguments) {
    EXPECT_EQ(JavaBridge::callStaticStringMethod("Companion", "name", "()Ljava/lang/String;"),
              "desktop");
    // The descriptor asks for a long, so the argument has to be a std::int64_t; a plain 42 would
    // be an int and count as a mismatch.
    EXPECT_TRUE(JavaBridge::callStaticVoidMethod("Companion", "store", "(Ljava/lang/String;JZ)V",
                                                 "text", std::int64_t{42}, true));
    EXPECT_EQ(JavaBridge::callStaticIntMethod("Companion", "count", "(I)I", 3), 7);
    EXPECT_EQ(JavaBridge::callStaticBooleanMethod("Companion", "enabled", "(D)Z", 0.5), true);

    // The count must hold before calls are read by index; index 1 is the store call and index 2
    // the count call.
    ASSERT_EQ(provider_->calls.size(), 4u);
    EXPECT_EQ(provider_->calls[1].method, "store");
    EXPECT_EQ(provider_->calls[1].signature, "(Ljava/lang/String;JZ)V");
    EXPECT_EQ(provider_->calls[1].arguments,
              (std::vector<JavaValue>{std::string("text"), std::int64_t{42}, true}));
    EXPECT_EQ(provider_->calls[2].arguments, std::vector<JavaValue>{std::int32_t{3}});
}

TEST_F(JavaBridgeTest, AMissingClassOrMethodFindsNothing) {
    EXPECT_EQ(JavaBridge::callStaticStringMethod("Elsewhere", "name", "()Ljava/lang/String;"),
              std::nullopt);
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("Elsewhere", "store", "()V"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod("Companion", "absent", "()Ljava/lang/String;"),
              std::nullopt);
    EXPECT_FALSE(JavaBridge::callStaticVoidMethod("Companion", "absent", "()V"));

    JavaBridge::unregisterProvider("Companion");
    EXPECT_FALSE(JavaBridge::hasProvider("Companion"));
    EXPECT_EQ(JavaBridge::callStaticStringMethod("Companion", "name", "()Ljava/lang/String;"),
              std::nullopt);
}

TEST_F(JavaBridgeTest, ARegisteredProviderReplacesTheEarlierOne) {
    auto replacement = std::make_shared<RecordingProvider>();
    JavaBridge::registerProvider("Companion", replacement);
    JavaBridge::callStaticVoidMethod("Companion", "store", "()V");
    // Registering the same name again replaces the provider, so the first one, though still alive
    // in the fixture, sees no call.
    EXPECT_TRUE(provider_->calls.empty());
    EXPECT_EQ(replacement->calls.size(), 1u);
}

TEST_F(JavaBridgeTest, CallsThatContradictTheirDescriptorAreProgrammerErrors) {
    const struct {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"unparsable descriptor",
         [] { JavaBridge::callStaticVoidMethod("Companion", "store", "(F)V", 1.0); }},
        {"string call of a void method",
         [] { JavaBridge::callStaticStringMethod("Companion", "name", "()V"); }},
        {"missing argument",
         [] { JavaBridge::callStaticVoidMethod("Companion", "store", "(Ljava/lang/String;)V"); }},
        {"int for a long",
         [] { JavaBridge::callStaticVoidMethod("Companion", "store", "(J)V", 1); }},
        {"provider answering another type",
         [] {
             JavaBridge::callStaticStringMethod("Companion", "wrongType", "()Ljava/lang/String;");
         }},
    };
    // Each call has to report exactly one failure. An int is not widened to a long, so passing 1
    // for "(J)V" is an error like a missing argument.
    for (const auto& testCase : cases) {
        EXPECT_EQ(assertFailuresOf(testCase.call), 1) << testCase.what;
    }
    // The first four cases are stopped before the provider is asked. The wrongType call agrees
    // with its descriptor, and its mismatch shows only once the provider has answered, so it is
    // the one recorded.
    EXPECT_EQ(provider_->calls.size(), 1u) << "only the well-formed call reaches the provider";
}

}  // namespace
}  // namespace engine
